#pragma once
// Every app class that a layout file names, made known to the layout-file
// registry in one call: the shared views and controls, the cells, and the
// screens that own files. The application delegate calls it at launch,
// before any file is loaded, and test fixtures in their set-up; calling it
// again does nothing.

void registerAppLayoutClasses();
