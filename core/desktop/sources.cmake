# Desktop entry files.
list(APPEND VELCONFIGCORE_SOURCES
    veldesktopfile_p.h
    veldesktopfile.cpp
    veldesktopfileaction.cpp
)
list(APPEND VELCONFIGCORE_PUBLIC_HEADERS
    veldesktopfile.h
    veldesktopfileaction.h
)
