# Configuration object, INI backend with locking, shared configurations.
list(APPEND VELCONFIGCORE_SOURCES
    velconfigbase.cpp
    velconfig_p.h
    velconfig.cpp
    velconfigprivate.cpp
    velconfigini_p.h
    velconfigini.cpp
    velexternalprograms_p.h
    velexternalprograms.cpp
    velsharedconfig.cpp
)
list(APPEND VELCONFIGCORE_PUBLIC_HEADERS
    velconfigbase.h
    velconfig.h
    velsharedconfig.h
)
# The update tool lives below the install prefix chosen at build time.
set_property(SOURCE velexternalprograms.cpp APPEND PROPERTY
    COMPILE_DEFINITIONS VELCONFIG_INSTALL_PREFIX="${CMAKE_INSTALL_PREFIX}")
