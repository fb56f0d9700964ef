# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

list(APPEND VELCONFIGGUI_SOURCES
    velconfigloader.cpp
    velconfigloader_p.h
)
list(APPEND VELCONFIGGUI_PUBLIC_HEADERS
    velconfigloader.h
)
