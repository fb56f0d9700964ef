# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# Standard shortcuts and standard actions.
list(APPEND VELCONFIGGUI_SOURCES
    velstandardshortcut_p.h
    velstandardshortcut.cpp
    velstandardshortcuttable.cpp
    velstandardshortcutwatcher.cpp
    velstandardactions_p.h
    velstandardactions.cpp
    velstandardactionstable.cpp
)
list(APPEND VELCONFIGGUI_PUBLIC_HEADERS
    velstandardshortcut.h
    velstandardshortcutwatcher.h
    velstandardactions.h
)
