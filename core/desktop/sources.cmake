# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# desktop: Desktop entry files and their actions.
# Names are relative to this folder.
list(APPEND _area_sources
    veldesktopfile_p.h
    veldesktopfile.cpp
    veldesktopfileaction.cpp
)
list(APPEND _area_public_headers
    veldesktopfile.h
    veldesktopfileaction.h
)
