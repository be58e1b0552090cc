#include "midi/ColClass.h"
