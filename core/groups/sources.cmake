# Group handles and the text forms of typed entry values.
list(APPEND VELCONFIGCORE_SOURCES
    velconfiggroup_p.h
    velconfiggroup.cpp
    velconfigconversion_p.h
    velconfigconversion.cpp
)
list(APPEND VELCONFIGCORE_PUBLIC_HEADERS
    velconfiggroup.h
    velconfiggroupgui.h
)
