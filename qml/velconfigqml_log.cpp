#include "velconfigqml_log_p.h"

Q_LOGGING_CATEGORY(lcVelConfigQml, "lumo.config.qml", QtInfoMsg)
