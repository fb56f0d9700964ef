# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

list(APPEND VELCONFIGGUI_SOURCES
    velconfiggui.cpp
    velconfigguitranslations.cpp
    velconfigguitranslations_p.h
    velconfiggui_export_p.h
)
list(APPEND VELCONFIGGUI_PUBLIC_HEADERS
    velconfiggui.h
)
