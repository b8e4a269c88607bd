#pragma once
// The plan items read from the plan file, keyed by topic code + "T.".
#include "model/ColecaoChaveada.h"

class TItem;

class ColecaoItens : public ColecaoChaveada<TItem> {};
