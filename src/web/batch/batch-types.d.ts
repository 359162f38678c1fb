// The batch core's module factory, which the build puts before the worker's
// code (emscripten's MODULARIZE output).
declare function createKorvessaBatch(module: {
  readSlice(offset: number, size: number): Uint8Array | null;
  planProgress(rows: number, bytes: number): void;
}): Promise<any>;
