#ifndef VELCONFIGQML_LOG_P_H
#define VELCONFIGQML_LOG_P_H

#include <QLoggingCategory>

// Category "lumo.config.qml": informational messages and above are on,
// debug messages are off unless enabled through QT_LOGGING_RULES.
Q_DECLARE_LOGGING_CATEGORY(lcVelConfigQml)

#endif
