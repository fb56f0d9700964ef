#include "velkiosk.h"

bool orvo_kiosk_exception = false;
