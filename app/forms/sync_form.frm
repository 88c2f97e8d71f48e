' SyncForm: the CardDAV address book to sync the open database with, the user name and the
' password. Shown modally from File, Sync...
Begin Form SyncForm
   Caption     = "Sync with an Address Book"
   BorderStyle = 3
   ControlBox  = False
   Width       = 5940
   Height      = 3300
   Begin Label UrlLabel
      Caption     = "&Address book or server (https://...):"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 165
      Top         = 165
      Width       = 5460
      Height      = 225
   End
   Begin TextBox UrlText
      Left        = 165
      Top         = 405
      Width       = 5460
      Height      = 315
   End
   Begin Label UserLabel
      Caption     = "&User name:"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 165
      Top         = 855
      Width       = 2670
      Height      = 225
   End
   Begin TextBox UserText
      Left        = 165
      Top         = 1095
      Width       = 2670
      Height      = 315
   End
   Begin Label PasswordLabel
      Caption     = "&Password:"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 2955
      Top         = 855
      Width       = 2670
      Height      = 225
   End
   Begin TextBox PasswordText
      PasswordChar = "*"
      Left        = 2955
      Top         = 1095
      Width       = 2670
      Height      = 315
   End
   Begin CheckBox RememberCheck
      Caption     = "&Remember the password in the desktop's keyring"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 165
      Top         = 1545
      Width       = 5460
      Height      = 255
   End
   Begin CheckBox PlainHttpCheck
      Caption     = "Allow plain &HTTP to this server (nothing is protected)"
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 165
      Top         = 1845
      Width       = 5460
      Height      = 255
   End
   Begin Label SaveLabel
      Caption     = "The DataBase is saved when the sync is done."
      BackColor   = &H00C0C0C0&
      FontBold    = False
      Left        = 165
      Top         = 2220
      Width       = 5460
      Height      = 225
   End
   Begin CommandButton OK
      Caption     = "OK"
      Default     = True
      Left        = 3375
      Top         = 2625
      Width       = 1125
      Height      = 345
   End
   Begin CommandButton Cancel
      Caption     = "Cancel"
      Cancel      = True
      Left        = 4500
      Top         = 2625
      Width       = 1125
      Height      = 345
   End
End
