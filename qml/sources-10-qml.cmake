# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

list(APPEND VELCONFIGQML_SOURCES
    velconfigpropertymap.cpp
    velconfigqml_export_p.h
    velconfigqmlforeign_p.h
    velconfigqmlmodule.cpp
    velwindowstatesaverquick.cpp
    velwindowstatesaverquick_p.h
)
list(APPEND VELCONFIGQML_PUBLIC_HEADERS
    velconfigpropertymap.h
    velconfigqmlmodule.h
)
