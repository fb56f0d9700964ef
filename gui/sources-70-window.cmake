# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

list(APPEND VELCONFIGGUI_SOURCES
    velwindowconfig.cpp
    velwindowstatesaver.cpp
    velwindowstatesaver_p.h
)
list(APPEND VELCONFIGGUI_PUBLIC_HEADERS
    velwindowconfig.h
    velwindowstatesaver.h
)
