// The bundled example project copied into a scratch directory, with its
// stand-in base ROM, and what romquarry makes of it.
#ifndef TESTS_EXAMPLE_PROJECT_H
#define TESTS_EXAMPLE_PROJECT_H

#include <string>

#include "support.h"

struct Example {
	Example();
	// The patch that the example's sources call for.
	std::string patch() const;
	ScratchDir dir;
	std::string rom;
};

// The dependency file that romquarry -I sound --MD writes for the example.
std::string exampleDependencies();

#endif
