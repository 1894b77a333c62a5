#pragma once
// The builder's start-up name; its unit is PrzygotujWydruk.
#include "reports/PrzygotujWydruk.h"
