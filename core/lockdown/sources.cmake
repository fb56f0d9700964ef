# Lockdown: action, resource, control module and URL action restrictions.
list(APPEND VELCONFIGCORE_SOURCES
    velauthorized_p.h
    velauthorized.cpp
    velurlactionrestrictions.cpp
)
list(APPEND VELCONFIGCORE_PUBLIC_HEADERS
    velauthorized.h
)
