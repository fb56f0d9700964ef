# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# lockdown: Action, resource and URL restrictions; the process-wide lockdown switch.
# Names are relative to this folder.
list(APPEND _area_sources
    velauthorized_p.h
    velauthorized.cpp
    velurlactionrestrictions.cpp
    velkiosk.cpp
)
list(APPEND _area_public_headers
    velauthorized.h
    velkiosk.h
)
