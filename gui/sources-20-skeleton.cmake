list(APPEND VELCONFIGGUI_SOURCES
    velconfigskeleton.cpp
)
list(APPEND VELCONFIGGUI_PUBLIC_HEADERS
    velconfigskeleton.h
)
