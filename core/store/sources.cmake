# SPDX-FileCopyrightText: 2026 VelConfig developers
# SPDX-License-Identifier: LGPL-2.1-or-later

# store: Files, cascade, lock, atomic save, sharing.
# Names are relative to this folder.
list(APPEND _area_sources
    velconfigbase.cpp
    velconfig_p.h
    velconfig.cpp
    velconfigprivate.cpp
    velconfigini_p.h
    velconfigini.cpp
    velconfiglock_p.h
    velconfiglock.cpp
    velconfigsave_p.h
    velconfigsave.cpp
    velexternalprograms_p.h
    velexternalprograms.cpp
    velsharedconfig.cpp
)
list(APPEND _area_public_headers
    velconfigbase.h
    velconfig.h
    velsharedconfig.h
)
set_property(SOURCE store/velexternalprograms.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS VELCONFIG_INSTALL_PREFIX="${CMAKE_INSTALL_PREFIX}")
