// One stored business setting; every value is text.
export interface Setting {
  key: string;
  value: string;
}
