#include "banks/BankPicks.h"
