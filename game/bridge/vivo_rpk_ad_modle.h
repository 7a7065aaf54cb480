#pragma once
// Marks the advertising canvas of vivo quick games; it carries no data or behaviour.
#include "engine/core/core.h"

class VivoRpkAdModle : public lumo::Component {};
