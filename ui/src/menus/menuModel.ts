// What the in-page menu draws: sections of items named by command id.
export interface MenuItem {
  id: string;
  label: string;
  shortcut?: string;
  disabled?: boolean;
  /** Set for items that can be checked; absent for plain ones. */
  checked?: boolean;
}

export interface MenuSection {
  title: string;
  items: MenuItem[];
}
