#include "display/DGBroker.h"
