# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# groups: Group handles, typed conversions, the GUI hook record.
# Names are relative to this folder.
list(APPEND _area_sources
    velconfiggroup_p.h
    velconfiggroup.cpp
    velconfigconversion_p.h
    velconfigconversion.cpp
)
list(APPEND _area_public_headers
    velconfiggroup.h
    velconfiggroupgui.h
)
