list(APPEND VELCONFIGGUI_SOURCES
    velwindowconfig.cpp
    velwindowstatesaver.cpp
    velwindowstatesaver_p.h
)
list(APPEND VELCONFIGGUI_PUBLIC_HEADERS
    velwindowconfig.h
    velwindowstatesaver.h
)
