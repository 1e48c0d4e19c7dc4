// What the host's library loader calls: logs one debug line and creates the single
// application object (a second call replaces and destroys the previous one).
#pragma once

void createApplication();
