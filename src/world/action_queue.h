// The inter-module action queue: effects other callers send to this node.
#pragma once

// Takes over this node's queue and applies what other callers sent.
void ProcessIGMAction();
