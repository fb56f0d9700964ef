# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# services: E-mail settings and the config watcher.
# Names are relative to this folder.
list(APPEND _area_sources
    velemailsettings.cpp
    velconfigwatcher_p.h
    velconfigwatcher.cpp
)
list(APPEND _area_public_headers
    velemailsettings.h
    velconfigwatcher.h
)
