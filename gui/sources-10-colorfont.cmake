list(APPEND VELCONFIGGUI_SOURCES
    velconfiggroupguihooks.cpp
)
list(APPEND VELCONFIGGUI_PUBLIC_HEADERS
    velconfiggroupguihooks.h
)
