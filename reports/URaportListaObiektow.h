#pragma once
// The report dialog's start-up name; its unit is RaportListaObiektow.
#include "reports/RaportListaObiektow.h"
