#pragma once
// The catalogue model: being written.
