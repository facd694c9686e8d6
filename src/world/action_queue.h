// The inter-module action queue: effects other callers send to this node.
// GetMenu processes it every third pass.
#pragma once

// Takes over this node's queue and applies what other callers sent.
void ProcessIGMAction();
