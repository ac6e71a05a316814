#include "Notification.h"
