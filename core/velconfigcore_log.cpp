#include "velconfigcore_log_p.h"

Q_LOGGING_CATEGORY(lcVelConfigCore, "lumo.config.core", QtInfoMsg)
