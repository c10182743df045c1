/*
 * Defines the build's edition code, which starts at 1, the main product.
 */
#include "view/Edition.h"

std::int8_t Edition = 1;
