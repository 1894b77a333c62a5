#include "core/Bazaunit.h"
