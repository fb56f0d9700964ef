# Entry map, INI reader and writer, dollar expansion.
list(APPEND VELCONFIGCORE_SOURCES
    entrymap_p.h
    entrymap.cpp
    iniparser_p.h
    iniparser.cpp
    iniwriter_p.h
    iniwriter.cpp
    dollarexpansion_p.h
    dollarexpansion.cpp
    velkiosk.cpp
)
list(APPEND VELCONFIGCORE_PUBLIC_HEADERS
    velkiosk.h
)
