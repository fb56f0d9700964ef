# Configuration skeletons: setting items and the skeleton that holds them.
list(APPEND VELCONFIGCORE_SOURCES
    velconfigskeletonitem_p.h
    velconfigskeletonitem.cpp
    velcoreconfigskeleton_p.h
    velcoreconfigskeleton.cpp
    velcoreconfigskeletonitems.cpp
    velpropertyskeletonitem_p.h
    velpropertyskeletonitem.cpp
    velconfigcompilersignallingitem.cpp
)
list(APPEND VELCONFIGCORE_PUBLIC_HEADERS
    velconfigskeletonitem.h
    velconfigskeletongenericitem.h
    velcoreconfigskeleton.h
    velpropertyskeletonitem.h
    velconfigcompilersignallingitem.h
)
