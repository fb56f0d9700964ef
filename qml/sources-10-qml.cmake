list(APPEND VELCONFIGQML_SOURCES
    velconfigpropertymap.cpp
    velconfigqmlforeign_p.h
    velconfigqmlmodule.cpp
    velwindowstatesaverquick.cpp
    velwindowstatesaverquick_p.h
)
list(APPEND VELCONFIGQML_PUBLIC_HEADERS
    velconfigpropertymap.h
    velconfigqmlmodule.h
)
