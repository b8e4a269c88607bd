#pragma once
int servico();
