# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

list(APPEND VELCONFIGGUI_SOURCES
    velconfigskeleton.cpp
)
list(APPEND VELCONFIGGUI_PUBLIC_HEADERS
    velconfigskeleton.h
)
