#include "KestranaEvent.h"
