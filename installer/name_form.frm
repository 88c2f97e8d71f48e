Begin Form NameF
   Caption     = "ZYR Setup"
   BorderStyle = 3
   ControlBox  = False
   MaxButton   = False
   MinButton   = False
   Width       = 5655
   Height      = 2835
   Begin Label NameLabel
      BackColor = &H8000000F&
      Caption = "Last Name, First Name"
      Left    = 300
      Top     = 270
      Width   = 4900
      Height  = 225
   End
   Begin TextBox FName
      Left   = 300
      Top    = 510
      Width  = 4900
      Height = 315
   End
   Begin Label CompanyLabel
      BackColor = &H8000000F&
      Caption = "Company (if applicable)"
      Left    = 300
      Top     = 960
      Width   = 4900
      Height  = 225
   End
   Begin TextBox Company
      Left   = 300
      Top    = 1200
      Width  = 4900
      Height = 315
   End
   Begin CommandButton OkButton
      Caption = "&Ok"
      Default = True
      Enabled = False
      Left    = 4075
      Top     = 1800
      Width   = 1125
      Height  = 345
   End
   ' Last: the panel lies under the other controls.
   Begin SSPanel Panel
      Left        = 0
      Top         = 0
      Width       = 5655
      Height      = 2415
      BevelWidth  = 2
      BorderWidth = 3
      BevelInner  = 1
   End
End
