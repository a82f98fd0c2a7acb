// Every action the engine has, for code that runs them.
#pragma once

#include "eng/Action.h"
#include "eng/ActionAnimate.h"
#include "eng/ActionCallFunc.h"
#include "eng/ActionComposite.h"
#include "eng/ActionFade.h"
#include "eng/ActionFiniteTime.h"
#include "eng/ActionInstant.h"
#include "eng/ActionInterval.h"
#include "eng/ActionMove.h"
#include "eng/ActionRepeat.h"
#include "eng/ActionRotate.h"
#include "eng/ActionScale.h"
#include "eng/ActionTint.h"
#include "eng/Animation.h"
