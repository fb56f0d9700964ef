# Core services: e-mail profile settings and the config watcher.
list(APPEND VELCONFIGCORE_SOURCES
    velemailsettings.cpp
    velconfigwatcher_p.h
    velconfigwatcher.cpp
)
list(APPEND VELCONFIGCORE_PUBLIC_HEADERS
    velemailsettings.h
    velconfigwatcher.h
)
