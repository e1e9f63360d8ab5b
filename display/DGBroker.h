// Broker: owns the drawing sources and views of one map family and routes every input event.
#pragma once
