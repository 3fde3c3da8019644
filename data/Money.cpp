#include "data/Money.h"

#include <cmath>

Money Money::fromDouble(double value) { return Money(std::llround(value * 10000.0)); }
