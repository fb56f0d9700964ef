list(APPEND VELCONFIGGUI_SOURCES
    velconfigloader.cpp
    velconfigloader_p.h
)
list(APPEND VELCONFIGGUI_PUBLIC_HEADERS
    velconfigloader.h
)
