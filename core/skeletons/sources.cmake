# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# skeletons: Skeleton items, the core skeleton, property and signalling items.
# Names are relative to this folder.
list(APPEND _area_sources
    velconfigskeletonitem_p.h
    velconfigskeletonitem.cpp
    velcoreconfigskeleton_p.h
    velcoreconfigskeleton.cpp
    velcoreconfigskeletonitems.cpp
    velpropertyskeletonitem_p.h
    velpropertyskeletonitem.cpp
    velconfigcompilersignallingitem.cpp
)
list(APPEND _area_public_headers
    velconfigskeletonitem.h
    velconfigskeletongenericitem.h
    velcoreconfigskeleton.h
    velpropertyskeletonitem.h
    velconfigcompilersignallingitem.h
)
